/*
 * Drives a text input field through simulated clicks, typing and keys, then checks its text, its
 * focus and the events it raised. The fixture builds one field with a label and a placeholder, and
 * its two listeners append to ended_ and changed_, which the tests compare as whole lists. An edit
 * has to be opened by a click before typed text has any effect, and it ends by submitting,
 * pressing elsewhere, Escape or switching the object off.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "tests/ui/UiFixture.h"

namespace engine::testing {
namespace {

using Strings = std::vector<std::string>;

// A field with its text and placeholder children, as a colour picker's channel field has.
class FieldUse : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    object_ = &Panel("Red", {100, 100, 300, 60});
    field_ = &object_->AddComponent<InputField>();
    label_ = &Widget("Text", {5, 5, 290, 50}, object_).AddComponent<Text>();
    placeholder_ = &Widget("Placeholder", {5, 5, 290, 50}, object_).AddComponent<Text>();
    placeholder_->SetText("0..255");
    // With both children handed over, the field writes its text into the label and keeps the
    // placeholder enabled only while there is no text.
    field_->SetTextComponent(Ref<Text>(label_));
    field_->SetPlaceholder(Ref<Graphic>(placeholder_));
    field_->onEndEdit.AddListener([this](const std::string& t) { ended_.push_back(t); });
    field_->onValueChanged.AddListener([this](const std::string& t) { changed_.push_back(t); });
  }
  // The click opens the edit, and the typing then adds to what the field already holds: 10
  // followed by 55 gives 1055.
  void Edit(const std::string& typed) {
    driver_.ClickObject(*object_);
    driver_.Type(typed);
  }

  GameObject* object_ = nullptr;
  InputField* field_ = nullptr;
  Text* label_ = nullptr;
  Text* placeholder_ = nullptr;
  Strings ended_;
  Strings changed_;
};

TEST_F(FieldUse, SubmittingEndsTheEditWithTheTypedText) {
  Edit("128");
  EXPECT_TRUE(field_->isFocused());
  EXPECT_TRUE(ended_.empty()) << "typing alone ends nothing";
  driver_.Submit();
  EXPECT_FALSE(field_->isFocused());
  EXPECT_EQ(ended_, (Strings{"128"}));
  EXPECT_EQ(label_->text(), "128");
  EXPECT_FALSE(placeholder_->enabled());
  // Typing after the edit ended goes nowhere.
  driver_.Type("9");
  EXPECT_EQ(field_->text(), "128");
}

TEST_F(FieldUse, PressingElsewhereEndsTheEditToo) {
  Edit("7");
  driver_.Click({900, 900});
  EXPECT_EQ(ended_, (Strings{"7"}));
  EXPECT_EQ(EventSystem::Current()->currentSelectedGameObject(), nullptr);
  // Pressing elsewhere again reports nothing more: there is no edit to end.
  driver_.Click({900, 900});
  EXPECT_EQ(ended_.size(), 1u);
}

TEST_F(FieldUse, SwitchingTheFieldOffEndsTheEdit) {
  Edit("42");
  // No frame runs between the switch and the check, so the end has to be reported from within
  // SetActive itself.
  object_->SetActive(false);
  EXPECT_EQ(ended_, (Strings{"42"}));
}

TEST_F(FieldUse, EscapeRestoresTheTextTheEditBeganWith) {
  // Set before the click, so 10 is what the edit starts from. Escape still reports an end,
  // carrying the restored 10 and not 1055.
  field_->SetText("10");
  Edit("55");
  EXPECT_EQ(field_->text(), "1055");
  driver_.PressKey(Key::Escape);
  EXPECT_EQ(field_->text(), "10");
  EXPECT_EQ(ended_, (Strings{"10"}));
}

TEST_F(FieldUse, EveryChangeIsReportedAndBackspaceRemovesACharacter) {
  Edit("ab");
  driver_.PressKey(Key::Backspace);
  driver_.Type("é");
  driver_.PressKey(Key::Backspace);
  driver_.PressKey(Key::Backspace);
  driver_.PressKey(Key::Backspace);  // nothing left to remove
  // Type delivers its string as one change, so "ab" is a single entry. Backspace removes a whole
  // character, even one like é that takes two bytes in UTF-8, and reports nothing on an empty
  // field: six steps leave five entries.
  EXPECT_EQ(changed_, (Strings{"ab", "a", "aé", "a", ""}));
  EXPECT_TRUE(placeholder_->enabled()) << "an empty field shows its placeholder";
  field_->SetTextWithoutNotify("quiet");
  EXPECT_EQ(changed_.size(), 5u);
  EXPECT_EQ(label_->text(), "quiet");
}

TEST_F(FieldUse, TheContentTypeAndLimitDecideWhatIsKept) {
  struct Case {
    InputField::ContentType type;
    // Zero means no limit. Otherwise characters are counted and not bytes, so a limit of 2 keeps
    // both letters of "äö".
    int limit;
    const char* typed;
    const char* kept;
  };
  using Type = InputField::ContentType;
  // Integers keep a minus only at the front, so "-12a3-4" becomes "-1234". Decimals keep the first
  // separator, point or comma, and drop a later one, so "3,5.1" becomes "3,51".
  const std::vector<Case> cases = {
      {Type::Standard, 0, "Hi there!", "Hi there!"},
      {Type::Standard, 4, "FF000080", "FF00"},
      {Type::Standard, 2, "äöü", "äö"},
      {Type::IntegerNumber, 0, "-12a3-4", "-1234"},
      {Type::IntegerNumber, 3, "25500", "255"},
      {Type::DecimalNumber, 0, "-1.5.2", "-1.52"},
      {Type::DecimalNumber, 0, "3,5.1", "3,51"},
      {Type::Alphanumeric, 0, "#ff 00_Aa", "ff00Aa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Typing appends, so text left from the previous case would end up in front of this one's and
    // use up its limit.
    field_->SetTextWithoutNotify("");
    field_->SetContentType(c.type);
    field_->SetCharacterLimit(c.limit);
    Edit(c.typed);
    EXPECT_EQ(field_->text(), c.kept);
    driver_.Submit();
    // Code is held to the same rules.
    field_->SetText(c.typed);
    EXPECT_EQ(field_->text(), c.kept);
  }
  EXPECT_THROW(field_->SetCharacterLimit(-1), std::invalid_argument);
}

TEST_F(FieldUse, ANonInteractableFieldTakesNoEdit) {
  field_->SetInteractable(false);
  Edit("5");
  // The refused click opened no edit, so there is nothing to submit and ended_ stays empty.
  driver_.Submit();
  EXPECT_EQ(field_->text(), "");
  EXPECT_TRUE(ended_.empty());
}

TEST_F(FieldUse, TheCaretIsDrawnWhileEditing) {
  auto caret = [this]() -> std::optional<UiDrawItem> {
    for (const UiDrawItem& item : UiLayout::CollectDrawList(scene())) {
      if (item.kind == UiDrawKind::Caret) return item;
    }
    return std::nullopt;
  };
  EXPECT_FALSE(caret());
  Edit("12");
  const std::optional<UiDrawItem> shown = caret();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "12");
  EXPECT_EQ(shown->caretIndex, 2u);
  // The caret item carries the label's rectangle, not the field's: 100 + 5 on both axes, 290 by
  // 50.
  EXPECT_EQ(shown->rect, (Rect{105, 105, 290, 50}));
  driver_.Submit();
  EXPECT_FALSE(caret());
}

}  // namespace
}  // namespace engine::testing
