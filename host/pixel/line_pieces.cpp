// A light line is one pixel wide, a heavy one two, on the cell's centre lines: row 7 (and 8) and
// column 7 (and 8). An arm runs from the cell's edge to the far side of the centre band, so that
// arms of either weight overlap where they meet.
#include "host/pixel/line_pieces.h"

#include <algorithm>

namespace host::pixel {
namespace {

enum Weight : uint8_t { None, Light, Heavy };

struct Piece {
  char32_t c;
  Weight up, down, left, right;
};

constexpr Piece kPieces[] = {
    {U'─', None, None, Light, Light},   {U'━', None, None, Heavy, Heavy},
    {U'│', Light, Light, None, None},   {U'┃', Heavy, Heavy, None, None},
    {U'┌', None, Light, None, Light},   {U'┏', None, Heavy, None, Heavy},
    {U'┐', None, Light, Light, None},   {U'┓', None, Heavy, Heavy, None},
    {U'└', Light, None, None, Light},   {U'┗', Heavy, None, None, Heavy},
    {U'┘', Light, None, Light, None},   {U'┛', Heavy, None, Heavy, None},
    {U'├', Light, Light, None, Light},  {U'┝', Light, Light, None, Heavy},
    {U'┠', Heavy, Heavy, None, Light},  {U'┣', Heavy, Heavy, None, Heavy},
    {U'┤', Light, Light, Light, None},  {U'┥', Light, Light, Heavy, None},
    {U'┨', Heavy, Heavy, Light, None},  {U'┫', Heavy, Heavy, Heavy, None},
    {U'┬', None, Light, Light, Light},  {U'┯', None, Light, Heavy, Heavy},
    {U'┰', None, Heavy, Light, Light},  {U'┳', None, Heavy, Heavy, Heavy},
    {U'┴', Light, None, Light, Light},  {U'┷', Light, None, Heavy, Heavy},
    {U'┸', Heavy, None, Light, Light},  {U'┻', Heavy, None, Heavy, Heavy},
    {U'┼', Light, Light, Light, Light}, {U'┿', Light, Light, Heavy, Heavy},
    {U'╂', Heavy, Heavy, Light, Light}, {U'╋', Heavy, Heavy, Heavy, Heavy},
};

constexpr int kCentre = 7;  // the first of the two centre rows and columns
constexpr int kLast = 15;

// The bits of columns first..last of a row.
constexpr uint16_t columns_bits(int first, int last) {
  uint16_t bits = 0;
  for (int x = first; x <= last; ++x) bits |= static_cast<uint16_t>(0x8000 >> x);
  return bits;
}

void horizontal_arm(WideRows& rows, Weight weight, int first, int last) {
  if (weight == None) return;
  for (int y = kCentre; y < kCentre + weight; ++y) rows[y] |= columns_bits(first, last);
}

void vertical_arm(WideRows& rows, Weight weight, int first, int last) {
  if (weight == None) return;
  const uint16_t bits = columns_bits(kCentre, kCentre + weight - 1);
  for (int y = first; y <= last; ++y) rows[y] |= bits;
}

}  // namespace

std::optional<WideRows> line_piece(char32_t c) {
  const auto* piece = std::find_if(std::begin(kPieces), std::end(kPieces),
                                   [c](const Piece& p) { return p.c == c; });
  if (piece == std::end(kPieces)) return std::nullopt;
  WideRows rows{};
  horizontal_arm(rows, piece->left, 0, kCentre + 1);
  horizontal_arm(rows, piece->right, kCentre, kLast);
  vertical_arm(rows, piece->up, 0, kCentre + 1);
  vertical_arm(rows, piece->down, kCentre, kLast);
  return rows;
}

}  // namespace host::pixel
