#pragma once
// A flat rectangular button of one light colour with a caption: 0xEEEEEE at rest,
// 0xAAAAAA while pressed, never shrinking. It can carry a record for its handler and
// show itself selected (dark body, white caption) or deselected (light-grey body,
// grey caption). With `plus` it shows the "add" picture near its right edge and the
// caption below it.
#include "src/screens/ButtonVantor.hpp"

#include <boost/json/value.hpp>

#include <string>

class StripButton : public ButtonVantor {
 public:
  // Width and height are cut toward zero to whole units.
  StripButton(double width, double height, bool plus = false, const std::string& textStyle = "blacknormnorm");

  // Any record the creator attaches; handlers read it from the event's target.
  boost::json::value object;

  bool selected() const { return selected_; }
  void setSelected(bool value);

  // Only "up" and "down" show: hover and disabled looks stay those of "up".
  void setState(const std::string& value) override;

  void dispose() override;

 private:
  bool selected_ = false;
};
