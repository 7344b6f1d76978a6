#pragma once
// The words table of the message texts: a key turns into the text of the current
// language, or stays itself when the table has no text for it.
#include <boost/json.hpp>

#include <string>

class Lang {
 public:
  // Text key -> {language code -> text}; null until the settings store is read.
  boost::json::value words;

  // "@word" gives "word"; a key with a text for the current language gives that text;
  // anything else gives the key itself.
  std::string getLang(const std::string& key) const;

  void currLang(const std::string& code) { currentLang_ = code; }
  const std::string& currLang() const { return currentLang_; }

 private:
  std::string currentLang_ = "en";
};
