#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.h"
#include "engine/scene/SceneError.h"

namespace scripttest {
namespace {

using nlohmann::json;

struct ReadBackCase {
  const char* field;
  const char* initial;  // as the field reads back before any change
  const char* set;      // a value a scenario writes
  const char* back;     // and how it reads back
};

void PrintTo(const ReadBackCase& c, std::ostream* os) {
  *os << c.field;
}

class FieldReadBack : public ScriptFixture, public ::testing::WithParamInterface<ReadBackCase> {};

// Every kind of field reads back in the form a scene file writes it, before and after a
// scenario sets it.
TEST_P(FieldReadBack, ReadsBackAsSceneDataWritesIt) {
  const ReadBackCase& c = GetParam();
  const std::string field = std::string("Probe.") + c.field;
  EXPECT_EQ(Play("load Panel\n"
                 "expect field Probe " +
                 field + " " + c.initial + "\nset Probe " + field + " " + c.set +
                 "\nexpect field Probe " + field + " " + c.back + "\n"),
            engine::kScenarioPassed)
      << output_;
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, FieldReadBack,
    ::testing::Values(
        ReadBackCase{"score", "1.5", "0.1", "0.1"}, ReadBackCase{"count", "0", "-7", "-7"},
        ReadBackCase{"ready", "true", "false", "false"},
        ReadBackCase{"label", "\"probe\"", "\"two words\"", "\"two words\""},
        ReadBackCase{"offset", "1,2,3", "[4,5,6]", "4,5,6"},
        ReadBackCase{"tint", "1,0.5,0,1", "\"#00FF00\"", "0,1,0,1"},
        ReadBackCase{"gear", "Park", "Drive", "\"Drive\""}, ReadBackCase{"laps", "3,4", "[]", "[]"},
        ReadBackCase{"target", "null", "\"#Canvas/Hidden\"", "\"#Canvas/Hidden\""},
        // A component reference reads back as the object it is on.
        ReadBackCase{"title", "null", "\"#Canvas/Title\"", "\"#Canvas/Title\""},
        ReadBackCase{"onDone", "[]",
                     R"([{"target":"#Probe","component":"Probe","op":"Add","arg":2}])",
                     R"([{"target":"#Probe","component":"Probe","op":"Add","arg":2}])"}));

// A reference to an object that has gone reads as null, never as its old path.
TEST_F(ScriptFixture, ADeadReferenceReadsBackAsNull) {
  ASSERT_TRUE(engine_.Scenes().LoadNow("Panel"));
  engine::GameObject& hidden = *engine_.ActiveScene()->Find("Canvas/Hidden");
  probe().target = engine::Ref<engine::GameObject>(hidden);
  const auto* field = dynamic_cast<const engine::SceneField*>(probe().Type().FindField("target"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Write(probe()), json("#Canvas/Hidden"));
  engine::Destroy(hidden);
  engine_.RunFrames(1, 1.0 / 60);
  EXPECT_EQ(field->Write(probe()), json(nullptr));
}

TEST_F(ScriptFixture, AStaticRefusesAValueOfTheWrongKindAndKeepsItsValue) {
  const engine::Statics::Entry* level = engine::Statics::Find("Test.Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->kind, "an int");
  EXPECT_THROW(level->write(json("four")), engine::SceneError);
  EXPECT_EQ(Level, 3);
  level->write(json(4));
  EXPECT_EQ(Level, 4);
  EXPECT_EQ(level->read(), json(4));
}

TEST_F(ScriptFixture, AStaticNameBelongsToOneVariable) {
  EXPECT_NO_THROW(engine::Statics::Add("Test.Level", &Level));
  static int other = 0;
  EXPECT_THROW(engine::Statics::Add("Test.Level", &other), std::logic_error);
}

}  // namespace
}  // namespace scripttest
