#include "story/News.h"

#include "app/Hooks.h"

namespace SF {

bool NewsManager::CreateNews(std::vector<News>& all, const std::string& content) {
    for (const News& item : all)
        if (item.Content == content) return false;
    all.push_back(News{content, false});
    return true;
}

bool NewsManager::CreateNews(const std::string& content) {
    DramaturgServices* director = DramaturgServices::I();
    return director && CreateNews(director->AllNews, content);
}

} // namespace SF
