#pragma once
// Where a long page goes while it is being made. A page saved into a file sends its body there as it is written,
// so that memory holds only the newest part of it and the disk takes the bytes while the rest is made. What goes
// in front of the body (the style element among it) is complete only with the page: the stream takes it as it
// stands when the body starts, and is told if it came out otherwise. A stream that cannot write keeps its failure
// for its owner to find: the writer goes on with the page.

#include <string>
#include <string_view>

namespace rp {

class RPPageStream {
 public:
  virtual ~RPPageStream() = default;
  // The text in front of the body, as it stands: first, once.
  virtual void WriteFront(std::u16string_view front) = 0;
  // Body text, after all that came before. The stream takes the text and may keep its room: `text` comes back
  // empty, perhaps with the room of an earlier piece.
  virtual void WriteBody(std::u16string& text) = 0;
  // The text in front of the body came out other than WriteFront's: `front` takes its place, before the body
  // written so far.
  virtual void ReplaceFront(std::u16string_view front) = 0;
};

}  // namespace rp
