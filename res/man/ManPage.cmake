# Makes one compressed manual page from its scdoc source:
#   cmake -DSCDOC=... -DGZIP=... -DSOURCE=x.1.scd -DPAGE=x.1.gz -P ManPage.cmake
#
# The pages are Chinese, which groff breaks only where there is a space
# unless its Chinese rules are loaded; man loads them by itself only for
# pages under a zh_CN folder, and these are installed for every language.
# scdoc turns hyphenation off before .TH, which turns it on again unless
# HY is set: option names and values are not to be split at a hyphen.
# gzip -n leaves the time and name out, so that a page built again is the
# same bytes.

execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff
                ERROR_VARIABLE why RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scdoc ${SOURCE}: ${why}")
endif()

string(FIND "${roff}" "\n.TH " title)
if(title EQUAL -1)
  message(FATAL_ERROR "scdoc ${SOURCE}: the page has no .TH line")
endif()
string(SUBSTRING "${roff}" 0 ${title} head)
string(SUBSTRING "${roff}" ${title} -1 body)
string(REGEX REPLACE "\\.gz$" "" uncompressed ${PAGE})
file(WRITE ${uncompressed} "${head}\n.nr HY 0\n.if \\n(.g .mso zh.tmac${body}")

execute_process(COMMAND ${GZIP} -9n -c ${uncompressed} OUTPUT_FILE ${PAGE} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${PAGE})
  message(FATAL_ERROR "gzip ${uncompressed} failed")
endif()
