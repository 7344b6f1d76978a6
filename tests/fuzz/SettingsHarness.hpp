#pragma once
// Feeds bytes to the app as the settings file it finds at start. The store reads them
// (the combination maps packed, the picture records held as their text), a change of
// one member is written, and the file is read again. Members the record keeps in a
// compact form must answer and write back as the maps the file held, and the file
// written must read back.
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <boost/json/value.hpp>

#include <filesystem>
#include <memory>
#include <string_view>

class SettingsHarness {
 public:
  SettingsHarness();
  ~SettingsHarness();
  SettingsHarness(const SettingsHarness&) = delete;
  SettingsHarness& operator=(const SettingsHarness&) = delete;

  // Throws std::runtime_error when a compact member differs from the file's or the
  // written file does not read back.
  void run(std::string_view file);

 private:
  void startFrom(std::string_view file);
  void restart() const;
  // The file's record when the store keeps it: a parsed record of this app's version.
  boost::json::value keptRecord(std::string_view file) const;
  static void checkCompactMembers(const boost::json::value& record, const char* when);
  bool movedAside(int number) const;

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_;
  std::unique_ptr<lumo::Runtime> runtime_;
};
