// Applies protocol text edits to a string as an editor does: positions are lines and UTF-16
// code units, which are what JavaScript strings index; edits apply last first.
'use strict';

function lineStarts(text) {
  const starts = [0];
  for (let at = 0; at < text.length; ++at) {
    if (text[at] === '\r' && text[at + 1] === '\n') ++at;
    if (text[at] === '\r' || text[at] === '\n') starts.push(at + 1);
  }
  return starts;
}

function offsetOf(text, starts, position) {
  if (position.line >= starts.length) return text.length;
  const begin = starts[position.line];
  let end = position.line + 1 < starts.length ? starts[position.line + 1] : text.length;
  while (end > begin && (text[end - 1] === '\n' || text[end - 1] === '\r')) --end;
  return Math.min(begin + position.character, end);
}

function applyEdits(text, edits) {
  const starts = lineStarts(text);
  const placed = edits.map((edit) => ({
    begin: offsetOf(text, starts, edit.range.start),
    end: offsetOf(text, starts, edit.range.end),
    newText: edit.newText,
  }));
  placed.sort((a, b) => b.begin - a.begin);
  for (const edit of placed) text = text.slice(0, edit.begin) + edit.newText + text.slice(edit.end);
  return text;
}

module.exports = { applyEdits };
