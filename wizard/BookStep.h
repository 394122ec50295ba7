#pragma once

#include <string>
#include <string_view>

#include "wizard/WizardStep.h"

class QLineEdit;

namespace folio {

// Step 1 of the make-book wizard: the book's name and the folder in which
// its own folder is made. 下一步 makes both folders and hands over the book
// folder.
class BookStep : public WizardStep {
  Q_OBJECT

 public:
  // Proposes "书籍/书名" under the working directory as it is now.
  BookStep();

  // The book's name and the folder under which its folder is made (code
  // page 936).
  std::string bookName;
  std::string bookPath;
  // bookPath + "/" + bookName, composed by the last 下一步.
  std::string bookFolder;
  // Who wrote the novel (UTF-8), for a one-file book's description; empty
  // unless typed.
  std::string author;

 protected:
  void exchangeData(DataExchange& exchange) override;

 private:
  void onChooseFolder();
  void onNext();
  // Makes the path's folder, then the book's; tells the user and gives
  // false when one cannot be made.
  bool createBookFolders();

  QLineEdit* nameEdit_;
  QLineEdit* authorEdit_;
  QLineEdit* pathEdit_;
};

}  // namespace folio
