#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/EventBinding.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawable.h"

namespace engine {

// A one-line text field. Pressing it starts an edit: typed characters go in at the end (those
// the content type refuses, or beyond the character limit, are dropped), Backspace removes the
// last one. The edit ends when the player presses elsewhere, presses Enter, or the field is
// switched off; Escape ends it too and restores the text it started with. onEndEdit is raised
// with the text every time an edit ends; onValueChanged whenever the text changes.
//
// The field shows its text through its text component and shows the placeholder while empty.
class InputField final : public Selectable,
                         public IPointerClickHandler,
                         public ITextEditHandler,
                         public UiDrawable {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Code may set any text: characters the content type refuses are dropped and the text is
  // cut at the character limit, as if typed.
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
  ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type) { contentType_ = type; }
  // Characters (not bytes); 0 is no limit. Negative limits are refused with
  // std::invalid_argument.
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  const Ref<Text>& textComponent() const { return textComponent_; }
  void SetTextComponent(Ref<Text> text);
  const Ref<Graphic>& placeholder() const { return placeholder_; }
  void SetPlaceholder(Ref<Graphic> placeholder);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnTextTyped(const std::string& typed) override;
  void OnEditKey(Key key) override;

  void AppendDrawItems(const UiPlacement& placement, std::vector<UiDrawItem>& items) const override;
  // The field's own image catches the pointer; the caret does not.
  bool Catches(const UiPlacement& /*placement*/, Vec2 /*screenPoint*/) const override {
    return false;
  }

  static void Reflect(TypeBuilder<InputField>& builder);

 private:
  void Set(const std::string& text, bool notify);
  // `text` with what typing it onto nothing would have kept.
  std::string Filtered(const std::string& text) const;
  bool Accepts(const std::string& character, const std::string& before) const;
  void ShowText();

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  // The text when the edit began, for Escape.
  std::string textBeforeEdit_;
};

}  // namespace engine
