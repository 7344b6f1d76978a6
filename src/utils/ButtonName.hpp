#pragma once
// Button names carry their action: a plain word ("atc"), or a kind and an id joined by
// a separator ("selcol#12", "seldev&3"). Handlers split the name and switch on the kind.
#include <string>

class ButtonName {
 public:
  ButtonName(const std::string& name, char separator = '#');

  // The part before the separator (the whole name when there is none).
  const std::string& kind() const { return kind_; }
  // The part after the first separator (empty when there is none).
  const std::string& id() const { return id_; }

 private:
  std::string kind_;
  std::string id_;
};
