/*
 * Captures standard error while requests carrying secrets fail, a broken settings file is moved
 * aside and a debug answer is traced. None of the secrets may appear in the captured text. Two
 * harmless words must appear, so an empty trace cannot pass.
 */
#include "AppFixture.hpp"

using lumo::net::Outcome;

namespace {

class TraceTest : public AppFixture {};

TEST_F(TraceTest, TheTraceNeverShowsPasswordsKeysOrSignInTexts) {
  ::testing::internal::CaptureStderr();
  lumo::fileio::writeFile(Game::settingsFile(), "not json");  // traced: moved aside
  Game::aa_readwriteSOL(boost::json::object{{"customer", {{"id_customer", "5"}, {"secure_key", "key-4711"}}}});
  Game::reqLogin(boost::json::parse(R"({"email":"anna@example.hu","passw":"pw-4711"})").as_object());
  failOldest(Outcome::IoError);
  loop_.advance(5000);
  failOldest(Outcome::NetworkError);
  Game::createNewCustomer(boost::json::parse(R"({"email":"anna@example.hu","passwd":"pw-4712"})").as_object());
  failOldest(Outcome::NetworkError);
  Game::reqUserUpdate();
  failOldest(Outcome::IoError);
  // Here the password also sits in JSON inside a string, where hiding members by name alone would
  // miss it.
  dispatch(R"({"debug":{"post":"data={\"passw\":\"pw-4711\"}","passwd":"pw-4712","secure_key":"key-4711","note":"seen"}})");
  std::string trace = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(trace.find("seen"), std::string::npos);  // the trace is written at all
  EXPECT_NE(trace.find("broken-1"), std::string::npos);
  for (const char* secret : {"pw-4711", "pw-4712", "key-4711", "anna@example.hu"})
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in:\n" << trace;
}

}  // namespace
