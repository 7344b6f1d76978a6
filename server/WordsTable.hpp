#pragma once
// The message texts the app looks up by key, in Hungarian and English.
#include <string>
#include <vector>

namespace lumo::shop {

class WordsTable {
 public:
  struct Entry {
    std::string key;
    std::string hu;
    std::string en;
  };
  // Every key the app looks up, the limited-stock captions for 1 to 99 pieces included.
  static std::vector<Entry> entries();

 private:
  static void addStockCaptions(std::vector<Entry>& entries);
};

}  // namespace lumo::shop
