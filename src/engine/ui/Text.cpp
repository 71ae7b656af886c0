#include "engine/ui/Text.h"

namespace fc {

FC_COMPONENT(Text)

void Text::SetText(std::string text) { text_ = std::move(text); }

const std::vector<RichText::Run>& Text::Runs() const {
  // Labels are rewritten often (the vitals every physics step) but drawn once
  // a frame: parse on demand, only when the text changed.
  if (!runsValid_ || runsRich_ != richText || runsOf_ != text_) {
    if (richText) {
      runs_ = RichText::Parse(text_);
    } else {
      runs_.clear();
      if (!text_.empty()) runs_.push_back(RichText::Run{text_, false, Vec4(1.0f)});
    }
    runsOf_ = text_;
    runsRich_ = richText;
    runsValid_ = true;
  }
  return runs_;
}

Vec4 Text::RunColor(const RichText::Run& run) const {
  if (!run.tagged) return color;
  return Vec4(Vec3(run.color), run.color.a * color.a);
}

std::string Text::ShownText() const { return richText ? RichText::Strip(text_) : text_; }

}  // namespace fc
