/*
 * Types a text into a label one UTF-16 unit per step, although the strings are UTF-8. ShowText
 * stores the text and its target, then starts a routine that lengthens the shown prefix until the
 * text is complete, disables the audio source and reveals the start button or the hint. While
 * dontStartDesc is set it stops after storing them, and Skip later clears the flag and starts the
 * typing.
 */
#include "frontend/type_writer_effect.h"

#include <cmath>

#include "frontend/cs_cam_lerp.h"
#include "platform/audio/audio_source.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

namespace {

// Bytes of the UTF-8 sequence starting with `lead`, and its 16-bit unit count.
std::size_t SequenceBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray byte counts as one character
}
std::size_t UnitsOf(std::size_t bytes) { return bytes == 4 ? 2 : 1; }

}  // namespace

std::size_t Utf16Length(const std::string& s) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t b = SequenceBytes(static_cast<unsigned char>(s[i]));
    units += UnitsOf(b);
    i += b;
  }
  return units;
}

std::string Utf16Prefix(const std::string& s, std::size_t n) {
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    std::size_t b = SequenceBytes(static_cast<unsigned char>(s[i]));
    // A character that would overrun n is left out whole: for "a" plus an emoji and n = 2, 1 + 2
    // exceeds 2, so only "a" is returned.
    if (units + UnitsOf(b) > n) break;
    units += UnitsOf(b);
    i += b;
  }
  // A multi-byte sequence cut off at the end of the string can carry i past its size.
  return s.substr(0, std::min(i, s.size()));
}

TypeWriterEffect::TypeWriterEffect() {
  Expose("Skip", [this] { Skip(); });
}

void TypeWriterEffect::OnCreate() {
  Instance = this;
  onBoarded = store::Get(keys::OnBoarded, 0) == 1;
}

void TypeWriterEffect::ShowText(const std::string& text, eng::Text* uiText) {
  eng::CatchAll([&] {
    Text = uiText;
    fullText = text;
    currentText.clear();
  });
  if (dontStartDesc) return;
  // A routine still typing the previous text would go on writing to the label.
  StopAllRoutines();
  if (auto* audio = gameObject()->GetComponent<eng::AudioSource>()) audio->SetEnabled(true);
  typingRoutine = StartRoutine(ShowTextFunc());
}

eng::Routine TypeWriterEffect::ShowTextFunc() {
  const std::size_t length = Utf16Length(fullText);
  // The float 0.1 is a hair above a tenth: as a wait it would cost a seventh frame at 60 a second.
  const double step = std::round(double(delay) * 1e6) / 1e6;
  // Both ends are included, so 20 units mean 21 waits, about 2.1 seconds at the default delay.
  for (std::size_t n = 0; n <= length; ++n) {
    currentText = Utf16Prefix(fullText, n);
    eng::Need(Text.get(), "briefing text").text = currentText;
    co_await eng::WaitSeconds{step};
  }
  if (auto* audio = gameObject()->GetComponent<eng::AudioSource>()) audio->SetEnabled(false);
  if (onBoarded)
    eng::Need(btnStart.get(), "btnStart").SetActive(true);
  else if (onboardingElement)
    onboardingElement->SetActive(true);
}

void TypeWriterEffect::Skip() {
  dontStartDesc = false;
  // This assigns fullText to itself, which std::string allows, and types from the first character.
  ShowText(fullText, Text.get());
  if (btnSkip) btnSkip->SetActive(false);
}

void TypeWriterEffect::VisitFields(eng::FieldVisitor& v) {
  v.Visit("delay", delay);
  v.Visit("fullText", fullText);
  v.Visit("currentText", currentText);
  v.Visit("Text", Text);
  v.Visit("btnStart", btnStart);
  v.Visit("btnSkip", btnSkip);
  v.Visit("onboardingElement", onboardingElement);
  v.Visit("onBoarded", onBoarded);
  v.Visit("dontStartDesc", dontStartDesc);
  v.Visit("camLerpRef", camLerpRef);
}
