#include "line_state.h"

namespace quellin {

namespace {

// Bit positions of the fields in the packed form, two bits for each enumeration.
enum Shift : int {
  kPlace = 0,
  kInScript = 2,
  kTag = 3,
  kLanguage = 5,
  kAtServer = 7,
  kAttribute = 8,
  kValueNext = 10,
  kBody = 11
};

template <typename Field>
Field Take(std::int32_t packed, int shift, int bits = 2) {
  return static_cast<Field>((packed >> shift) & ((1 << bits) - 1));
}

// Enumerations that a packed int from elsewhere could hold out of range fall back to the
// start of the page's reading rather than into an undefined state.
template <typename Field>
Field Bounded(Field field, Field last) {
  return static_cast<int>(field) <= static_cast<int>(last) ? field : Field{};
}

}  // namespace

std::int32_t LineState::Pack() const {
  return static_cast<std::int32_t>(place) << kPlace | std::int32_t{in_script} << kInScript |
         static_cast<std::int32_t>(tag) << kTag | static_cast<std::int32_t>(language) << kLanguage |
         std::int32_t{runs_at_server} << kAtServer |
         static_cast<std::int32_t>(attribute) << kAttribute |
         std::int32_t{value_next} << kValueNext | static_cast<std::int32_t>(body) << kBody;
}

LineState LineState::Unpack(std::int32_t packed) {
  LineState state;
  state.place = Take<HtmlPlace>(packed, kPlace);
  state.in_script = Take<bool>(packed, kInScript, 1);
  state.tag = Bounded(Take<TagKind>(packed, kTag), TagKind::Style);
  state.language = Bounded(Take<ScriptLanguage>(packed, kLanguage), ScriptLanguage::Other);
  state.runs_at_server = Take<bool>(packed, kAtServer, 1);
  state.attribute = Take<AttributeKind>(packed, kAttribute);
  state.value_next = Take<bool>(packed, kValueNext, 1);
  state.body = Bounded(Take<BodyLanguage>(packed, kBody), BodyLanguage::VBScript);
  return state;
}

}  // namespace quellin
