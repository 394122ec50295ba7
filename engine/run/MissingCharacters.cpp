/*
 * Counts each occurrence of a cluster the face cannot draw and keeps up to kMissingCharactersShown
 * distinct such clusters, in first-seen order, for the notice below.
 */
#include "engine/run/MissingCharacters.h"

#include <string_view>
#include <unordered_map>

#include "engine/font/FontFace.h"
#include "engine/text/Clusters.h"

namespace folio {

MissingCharacters FindMissingCharacters(const ClusterList& clusters, const FontFace& face) {
  MissingCharacters missing;
  std::unordered_map<std::string_view, bool> drawn;
  for (std::size_t i = 0; i < clusters.Size(); ++i) {
    const std::string_view cluster = clusters[i];
    // try_emplace adds a key only for a cluster not seen before, so CanDraw runs once per distinct
    // cluster and repeats reuse the stored answer; clusters "a","x","x" with x undrawable give
    // count 2 and first {"x"}.
    const auto [known, added] = drawn.try_emplace(cluster, true);
    if (added) {
      known->second = face.CanDraw(cluster);
      if (!known->second && missing.first.size() < kMissingCharactersShown) {
        missing.first.emplace_back(cluster);
      }
    }
    if (!known->second) ++missing.count;
  }
  return missing;
}

std::string MissingCharactersNotice(const MissingCharacters& missing) {
  if (missing.count == 0) return "";
  std::string shown;
  for (const std::string& cluster : missing.first) shown += "“" + cluster + "”";
  return "注意：有 " + std::to_string(missing.count) +
         " 个字符没有一种已安装的字体能画出，书中画成了方框，例如" + shown + "。";
}

}  // namespace folio
