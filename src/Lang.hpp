#pragma once
// The words table of the texts the app shows: a key turns into the text of the current
// language. The shop's table wins; the app's own table covers every key it uses, so a
// first start shows words, not keys; a key neither covers stays itself.
#include <boost/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

class Lang {
 public:
  Lang() = default;
  // builtInJson: the app's own table as JSON text, key -> {language code -> text}.
  explicit Lang(std::string_view builtInJson);

  // The shop's table: text key -> {language code -> text}; null until the settings
  // store is read.
  boost::json::value words;

  // "@word" gives "word"; else the shop's text, else the app's own text for the
  // current language; a key that neither has gives the key itself and one trace line.
  std::string getLang(const std::string& key) const;
  // The same lookup without the fallback: nothing when neither table has the key.
  std::optional<std::string> find(const std::string& key) const;

  void currLang(const std::string& code) { currentLang_ = code; }
  const std::string& currLang() const { return currentLang_; }

 private:
  std::optional<std::string> fromTable(const boost::json::value& table, const std::string& key) const;
  // A key with a count in it ("Only3PiecesAvailable") read from the app's entry that
  // stands for every count ("Only#PiecesAvailable", whose text holds "#" where the
  // count goes).
  std::optional<std::string> counted(const std::string& key) const;

  boost::json::value builtIn_;
  std::string currentLang_ = "en";
  mutable std::set<std::string> traced_;
};
