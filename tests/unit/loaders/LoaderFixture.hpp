#pragma once
// A phone runtime for the picture loaders: manual clock, scripted transport, a fresh
// storage folder, the shop at a test host, and JPEG pictures made in memory.
#include "platform/net/FakeTransport.hpp"
#include "platform/runtime/EventLoop.hpp"
#include "platform/runtime/ManualClock.hpp"
#include "platform/runtime/Runtime.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class LoaderFixture : public ::testing::Test {
 protected:
  LoaderFixture();
  ~LoaderFixture() override;

  // Runs turns of the loop until answers and decoded pictures have all been handed over.
  void settle();
  // Answers the oldest pending download with bytes.
  void answerOldest(std::string body);
  // A JPEG picture of the given size, as its file bytes.
  static std::string jpeg(int width, int height);

  static constexpr const char* kShop = "http://shop.test:8080";
  static constexpr const char* kHost = "shop.test:8080";

  std::filesystem::path storage_;
  lumo::ManualClock clock_;
  lumo::EventLoop loop_{clock_};
  lumo::net::FakeTransport http_{loop_};
  std::unique_ptr<lumo::Runtime> runtime_;
};
