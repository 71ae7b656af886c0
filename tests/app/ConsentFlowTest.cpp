// The consent flow as a player meets it, through the program: a fresh save
// in the European Economic Area shows the form once, a UI script answers it,
// the answer survives a restart, `fernclaw consent reset` brings the form
// back; a fresh install elsewhere is never asked; the form's controls are in
// the UI dump.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

const std::string kAnswerScript = FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/ui/AnswerConsent.ui";

struct ConsentFlow : ::testing::Test {
  fctest::ProgramResult Fernclaw(std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", tmp.Path().string()});
    return fctest::RunProgram(FERNCLAW_BINARY, args);
  }
  std::string Script(const std::string& name, const std::string& text) {
    std::string path = (tmp / name).string();
    std::ofstream(path) << text;
    return path;
  }
  fctest::TempDir tmp;
};

TEST_F(ConsentFlow, AnsweredOnceItSurvivesARestartAndResetAsksAgain) {
  auto status = [&] { return Fernclaw({"consent", "status"}).out; };
  EXPECT_EQ(status(), "status: unknown\nanswer: none\n");

  auto first = Fernclaw({"--headless", "--region", "eea", "--ui-script", kAnswerScript});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(status(), "status: obtained\nanswer: do not consent\n");

  // A restart: the platform remembers the answer, so no form shows.
  const std::string noForm = Script("no-form.ui", R"ui(
    scene Menu
    wait 2
    expect-active ConsentOverlay/Form 0
    expect-active Menu/Main 1
  )ui");
  auto second = Fernclaw({"--headless", "--region", "eea", "--ui-script", noForm});
  EXPECT_EQ(second.exitCode, 0) << second.err;

  auto reset = Fernclaw({"consent", "reset"});
  EXPECT_EQ(reset.exitCode, 0) << reset.err;
  EXPECT_EQ(reset.out, "The consent answer is forgotten: where consent is required, the form asks again.\n");
  EXPECT_EQ(status(), "status: unknown\nanswer: none\n");
  auto third = Fernclaw({"--headless", "--region", "eea", "--ui-script", kAnswerScript});
  EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST_F(ConsentFlow, AFreshInstallElsewhereIsNotAskedAndTheFormIsInTheDump) {
  const std::string noForm = Script("no-form.ui", R"ui(
    wait 3
    expect-active ConsentOverlay/Form 0
    expect-pref ConsentStatus "not required"
  )ui");
  auto elsewhere = Fernclaw({"--headless", "--ui-script", noForm});
  EXPECT_EQ(elsewhere.exitCode, 0) << elsewhere.err;
  EXPECT_EQ(Fernclaw({"consent", "status"}).out, "status: not required\nanswer: none\n");

  auto dump = Fernclaw({"--headless", "--ui-dump", "--frames", "60", "--device-id", "fernclaw-test-device"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("ConsentOverlay/Form/Panel/DoNotConsent\tbutton\tDo not consent\t1\n"), std::string::npos)
      << "the test device is asked wherever it is\n"
      << dump.out;
  EXPECT_NE(dump.out.find("ConsentOverlay/Form/Panel/Consent\tbutton\tConsent\t1\n"), std::string::npos);

  // The screen under the form takes no tap while it shows.
  const std::string under = Script("under.ui", "wait 1\ntap Loading/Promo\n");
  auto covered = Fernclaw({"--headless", "--device-id", "fernclaw-test-device", "--ui-script", under});
  EXPECT_EQ(covered.exitCode, 1);
  EXPECT_NE(covered.err.find("found it covered by ConsentOverlay/Form/Shade"), std::string::npos) << covered.err;
}

TEST_F(ConsentFlow, BadDeviceSettingsAreRefusedWithExit2) {
  auto region = Fernclaw({"--headless", "--region", "moon"});
  EXPECT_EQ(region.exitCode, 2);
  EXPECT_NE(region.err.find("fernclaw: --region needs eea or other, not 'moon'"), std::string::npos) << region.err;
  auto id = Fernclaw({"--headless", "--device-id", "a/b"});
  EXPECT_EQ(id.exitCode, 2);
  EXPECT_NE(id.err.find("--device-id needs"), std::string::npos) << id.err;
}

}  // namespace
