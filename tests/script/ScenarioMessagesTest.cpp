/*
 * Plays short scenarios and checks what is reported when a line goes wrong. There are three
 * outcomes: a malformed line stops the whole scenario before anything plays, a failed expectation
 * is counted while play goes on, and a step that cannot be carried out ends the play at its line.
 * Each parameterised test puts one line into a small script, then checks the code Play returns and
 * searches output_ for the file name, the line number and the message. The remaining tests cover
 * unusual files, held keys and operations that throw.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.h"

namespace scripttest {
namespace {

// Serves both the malformed lines and the steps that cannot run. The message is searched for as a
// part of the output, so it may stop short of the full text, as the list of commands does in the
// first case.
struct LineCase {
  const char* line;
  const char* message;
};

// Shows the scenario line as the parameter in test output, in place of the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.line;
}

// One test runs for each line, with an engine in which no scene has been loaded yet.
class MalformedLine : public ScriptFixture, public ::testing::WithParamInterface<LineCase> {};

// A malformed line is reported with its number before anything plays: the scene is not even
// loaded.
TEST_P(MalformedLine, IsReportedWithItsNumberAndNothingPlays) {
  const int code = Play(std::string("# the panel\nload Panel\n") + GetParam().line + "\n");
  EXPECT_EQ(code, engine::kScenarioMalformed);
  EXPECT_NE(output_.find(std::string("s.scn:3: ") + GetParam().message), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("nothing was played"), std::string::npos) << output_;
  EXPECT_EQ(engine_.ActiveScene(), nullptr);
}

// These faults can be told without a scene: words, numbers, quotes, key names, component types,
// operations and their arguments, fields and statics. Whether an object exists or a value suits a
// field is found out during play and belongs to StepThatCannotRun. So "call Probe Probe.Add two"
// is malformed, while setting a number field to "high" is a step that fails.
INSTANTIATE_TEST_SUITE_P(
    Scenario, MalformedLine,
    ::testing::Values(
        LineCase{"wiat 1", "unknown command \"wiat\" (commands: content, load, frame, wait"},
        // A quoted word is never a keyword.
        LineCase{"\"wait\" 1", "unknown command \"wait\""},
        LineCase{"wait", "\"wait\" needs SECONDS (usage: wait SECONDS)"},
        LineCase{"wait soon", "SECONDS must be a number of seconds, 0 or more, not \"soon\""},
        LineCase{"wait -1", "SECONDS must be a number of seconds, 0 or more, not \"-1\""},
        LineCase{"frame 0", "LENGTH must be a number of seconds above 0, not \"0\""},
        LineCase{"frames 2.5", "COUNT must be a whole number, 0 or more, not \"2.5\""},
        LineCase{"drag Canvas 100", "DX,DY must be two numbers joined by a comma"},
        LineCase{"move Probe 1,2", "X,Y,Z must be three numbers joined by commas"},
        LineCase{"click Canvas Title", "\"Title\" is one word too many for \"click\""},
        LineCase{"expect text Canvas/Title \"Hi", "the quote that opens \"Hi\" is never closed"},
        LineCase{"expect text Canvas/Title \"Hi\"there", "a space must follow the closing quote"},
        LineCase{"call Probe Reset", "TYPE.OP must be a component type and a name joined by a dot"},
        LineCase{"call Probe Nope.Reset", "unknown component type \"Nope\""},
        LineCase{"call Probe Probe.Jump",
                 "Probe has no operation \"Jump\" (operations: Add, Reset, Fail)"},
        LineCase{"call Probe Probe.Add", "Probe.Add takes an int"},
        LineCase{"call Probe Probe.Add two", "Probe.Add takes an int, not \"two\""},
        LineCase{"call Probe Probe.Reset 3", "Probe.Reset takes no argument, not \"3\""},
        LineCase{"set Probe Probe.speed 3", "Probe has no field \"speed\" (fields: score, count"},
        LineCase{"set Probe Probe.laps [1,", "\"[1,\" is not a readable list or object"},
        LineCase{"set Probe Probe.offset 1,,2", "\"1,,2\" is not a list of numbers"},
        LineCase{"set static Test.Levels 2", "no static \"Test.Levels\" (statics: "},
        LineCase{"expect field Probe Probe.score 1 0.5",
                 "\"0.5\" is one word too many for \"expect field\""},
        LineCase{"expect pref float Music 1 ~x",
                 "~TOLERANCE must be ~ and a number, as ~0.01, not \"~x\""},
        LineCase{"expect pref int Cash 1.5", "INT must be a whole number, not \"1.5\""},
        LineCase{"hold Up 1", "no key \"Up\" (keys: A, B, C"}));

TEST_F(ScriptFixture, EveryMalformedLineIsReportedAtOnce) {
  EXPECT_EQ(Play("load Panel\nwait x\nframes 1\nclick\n"), engine::kScenarioMalformed);
  EXPECT_NE(output_.find("s.scn:2: "), std::string::npos) << output_;
  EXPECT_NE(output_.find("s.scn:4: "), std::string::npos) << output_;
  EXPECT_NE(output_.find("2 lines to fix"), std::string::npos) << output_;
}

// Files saved by Windows editors: a byte-order mark and CRLF line ends.
TEST_F(ScriptFixture, AByteOrderMarkAndCarriageReturnsAreNoWords) {
  // Kept as part of the text, the mark would make the first command an unknown word, and the
  // carriage return would stand right after the closing quote, where a space is required. In the
  // literal, the escape for the last byte ends at the l of load because l is not a hex digit; a
  // command beginning with a to f would be swallowed by it.
  EXPECT_EQ(Play("\xEF\xBB\xBFload Panel\r\nexpect text Canvas/Title \"Hi\"\r\n"),
            engine::kScenarioPassed)
      << output_;
}

// Calls RunScenario directly with a stream of its own, since Play is given a script's text and not
// a path. A file that cannot be read returns the same code as a malformed one, and the whole
// output is compared, so nothing else may be printed.
TEST_F(ScriptFixture, AMissingFileIsReported) {
  std::ostringstream out;
  EXPECT_EQ(engine::RunScenario(engine_, "/nonexistent/none.scn", out), engine::kScenarioMalformed);
  EXPECT_EQ(out.str(), "/nonexistent/none.scn: cannot read the scenario file\n");
}

// The message is the rest of the line after "expected ", complete to its end, unlike the partial
// messages of LineCase.
struct ExpectCase {
  const char* line;
  const char* message;
};

void PrintTo(const ExpectCase& c, std::ostream* os) {
  *os << c.line;
}

class FailedExpectation : public ScriptFixture, public ::testing::WithParamInterface<ExpectCase> {};

// The newline added to the message makes the match run to the end of the line, so extra words
// after the found value would fail the test.
TEST_P(FailedExpectation, PrintsItsLineWhatWasExpectedAndWhatWasFound) {
  EXPECT_EQ(Play(std::string("load Panel\n") + GetParam().line + "\n"), engine::kScenarioFailed);
  EXPECT_NE(output_.find(std::string("s.scn:2: expected ") + GetParam().message + "\n"),
            std::string::npos)
      << output_;
  // The load is a step and not an expectation, so the total is 1.
  EXPECT_NE(output_.find("scenario failed: 1 of 1 expectations not met"), std::string::npos);
}

// Each message tells both what was wanted and what was found. With a tolerance the range counts:
// 1.6 within 0.05 reaches from 1.55 to 1.65, so a score of 1.5 is outside it. The prefs have not
// been set by the script and are found as 0.
INSTANTIATE_TEST_SUITE_P(
    Scenario, FailedExpectation,
    ::testing::Values(
        ExpectCase{"expect scene Garage", "the scene \"Garage\", found \"Panel\""},
        ExpectCase{"expect text Canvas/Title \"Bye\"",
                   "the text of \"Canvas/Title\" to be \"Bye\", found \"Hi\""},
        ExpectCase{"expect inactive Canvas/Title",
                   "\"Canvas/Title\" to be inactive, found it active"},
        // Active as the player sees it: the parent's flag counts.
        ExpectCase{"expect active Canvas/Hidden/Child",
                   "\"Canvas/Hidden/Child\" to be active, found it inactive (its own flag is on, "
                   "but \"Canvas/Hidden\" is off)"},
        ExpectCase{"expect field Probe Probe.score 2",
                   "Probe.score of \"Probe\" to be 2, found 1.5"},
        ExpectCase{"expect field Probe Probe.score 1.6 ~0.05",
                   "Probe.score of \"Probe\" to be 1.6 (within 0.05), found 1.5"},
        ExpectCase{"expect field Probe Probe.gear Drive",
                   "Probe.gear of \"Probe\" to be \"Drive\", found \"Park\""},
        ExpectCase{"expect field Probe Probe.laps 3,4,5",
                   "Probe.laps of \"Probe\" to be [3, 4, 5], found [3, 4]"},
        ExpectCase{"expect field Probe Probe.target \"#Canvas\"",
                   "Probe.target of \"Probe\" to be \"#Canvas\", found null"},
        ExpectCase{"expect static Test.Level 4", "Test.Level to be 4, found 3"},
        ExpectCase{"expect pref int Cash 10", "the int pref \"Cash\" to be 10, found 0"},
        ExpectCase{"expect pref float Music 0.5", "the float pref \"Music\" to be 0.5, found 0"},
        ExpectCase{"expect timescale 0", "the time scale to be 0, found 1"},
        ExpectCase{"expect position Probe 1,2,3",
                   "the position of \"Probe\" to be [1, 2, 3], found [0, 0, 0]"},
        ExpectCase{"expect material Box color 0,0,1,1",
                   "color of the material of \"Box\" to be [0, 0, 1, 1], found [1, 0, 0, 1]"},
        ExpectCase{"expect material Box _Metallic 0.9",
                   "_Metallic of the material of \"Box\" to be 0.9, found 0.5"},
        ExpectCase{"expect log \"never said\"",
                   "a log line with \"never said\", found none in 0 lines"}));

// The first expectation fails with the count at 0, then Add raises it to 2 and the second one
// holds.
TEST_F(ScriptFixture, PlayGoesOnAfterAFailedExpectation) {
  EXPECT_EQ(Play("load Panel\n"
                 "expect field Probe Probe.count 1\n"
                 "call Probe Probe.Add 2\n"
                 "expect field Probe Probe.count 2\n"),
            engine::kScenarioFailed);
  // Reads the component itself, so the call after the failure is shown to have run whatever the
  // report says.
  EXPECT_EQ(probe().count, 2);
  EXPECT_NE(output_.find("s.scn:2: expected Probe.count of \"Probe\" to be 1, found 0"),
            std::string::npos)
      << output_;
  // An expectation that is met leaves no line in the output; it shows only in the total of 2.
  EXPECT_EQ(output_.find("s.scn:4"), std::string::npos) << output_;
  EXPECT_NE(output_.find("scenario failed: 1 of 2 expectations not met"), std::string::npos);
}

// Separate from MalformedLine because these lines are well formed and fail only against the loaded
// scene.
class StepThatCannotRun : public ScriptFixture, public ::testing::WithParamInterface<LineCase> {};

// The play stops at a step that cannot be carried out; what follows does not run.
TEST_P(StepThatCannotRun, StopsThePlayWithItsLine) {
  // The last line is there to catch play that goes on too far: had it run, the count would be 1
  // instead of 0.
  const int code =
      Play(std::string("load Panel\n") + GetParam().line + "\ncall Probe Probe.Add 1\n");
  EXPECT_EQ(code, engine::kScenarioFailed);
  EXPECT_NE(output_.find(std::string("s.scn:2: ") + GetParam().message), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("scenario stopped at line 2"), std::string::npos) << output_;
  // The count can be read only while a scene is active, so the check is left out when there is
  // none.
  if (engine_.ActiveScene() != nullptr) {
    EXPECT_EQ(probe().count, 0);
  }
}

// The component types and operations named here are known ones, so the lines pass the first check.
// What fails is the state of the scene: a missing or inactive object, one covered by another, a
// component the object lacks, or a value its field or static refuses.
INSTANTIATE_TEST_SUITE_P(
    Scenario, StepThatCannotRun,
    ::testing::Values(
        LineCase{"load Garage",
                 "the scene \"Garage\" did not load: Scene \"Garage\" cannot be "
                 "loaded: it is not a scene of this game"},
        LineCase{"click Canvas/Missing", "no object \"Canvas/Missing\" in the scene \"Panel\""},
        LineCase{"click Canvas/Hidden/Child",
                 "cannot reach \"Canvas/Hidden/Child\": it is not "
                 "active"},
        LineCase{"click Canvas/Title", "cannot point at 'Canvas/Title': it has no RectTransform"},
        LineCase{"click Canvas/Under",
                 "cannot reach \"Canvas/Under\": \"Canvas/Cover\" is on top of it"},
        LineCase{"call Canvas/Title Probe.Reset",
                 "\"Canvas/Title\" has no Probe (it has Transform, Text)"},
        LineCase{"call Probe Text.SetText \"x\"",
                 "\"Probe\" has no Text (it has Transform, Probe, KeyWatcher)"},
        LineCase{"expect text Probe \"x\"", "\"Probe\" has no Text or InputField"},
        LineCase{"expect material Box _Glossiness 1",
                 "the material of \"Box\" has no float \"_Glossiness\""},
        LineCase{"expect material Probe color 1,1,1,1",
                 "\"Probe\" has no MeshRenderer (it has Transform, Probe, KeyWatcher)"},
        LineCase{"set Probe Probe.score \"high\"", "Probe.score: expected a number, got \"high\""},
        LineCase{"set Probe Probe.target \"#Nowhere\"", "Probe.target: no object \"Nowhere\""},
        LineCase{"set static Test.Level true", "Test.Level: expected a whole number, got true"}));

// The line is well formed, so the code is that of a failed play and not of a malformed script.
// Reporting it as a step keeps the missing scene from being taken for a missing object.
TEST_F(ScriptFixture, AStepBeforeAnySceneAsksForALoad) {
  EXPECT_EQ(Play("expect active Canvas\n"), engine::kScenarioFailed);
  EXPECT_NE(output_.find("s.scn:1: no scene is loaded (begin with: load SCENE)"), std::string::npos)
      << output_;
}

// A key held for a time is down in every frame of that time, on the frame length in force.
TEST_F(ScriptFixture, AHeldKeyIsDownForTheFramesOfItsTime) {
  // At 0.05 seconds a frame, half a second is 10 frames. The three frames after the hold run with
  // the key up again, so the watcher must stop at 10 and not reach 13.
  EXPECT_EQ(Play("load Panel\nframe 0.05\nhold UpArrow 0.5\nframes 3\n"), engine::kScenarioPassed)
      << output_;
  EXPECT_EQ(engine_.ActiveScene()->Find("Probe")->GetComponent<KeyWatcher>()->heldFrames, 10);
}

// An operation that throws is logged as a button's call would be, and play goes on.
TEST_F(ScriptFixture, AFailingCallIsLoggedAndPlayGoesOn) {
  // The throwing call does not count as an expectation, met or failed. Both log checks do,
  // including the one that asks for a line to be absent, which gives the total of 2.
  EXPECT_EQ(Play("load Panel\n"
                 "call Probe Probe.Fail\n"
                 "expect log \"the probe gave way\"\n"
                 "expect no log \"the probe held\"\n"),
            engine::kScenarioPassed)
      << output_;
  EXPECT_NE(output_.find("scenario passed: 2 expectations met"), std::string::npos);
}

}  // namespace
}  // namespace scripttest
