// The news list's store side (NewsManager.CreateNews): items live in the director's AllNews,
// deduplicated by content, whether or not the news page is shown.
#pragma once

#include <string>
#include <vector>

#include "app/save/GameRecords.h"

namespace SF {

class NewsManager {
  public:
    // Adds an unread item unless one with the same content exists; true when added.
    static bool CreateNews(const std::string& content);
    static bool CreateNews(std::vector<News>& all, const std::string& content);
};

} // namespace SF
