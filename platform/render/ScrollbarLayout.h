#pragma once

namespace render {

class Scrollbar;

// Moves a scroll bar's handle object along the bar to match its value (0 at the start, 1 at the
// end: the bottom of a vertical bar, the right of a horizontal one) and gives the handle the
// bar's handleSize share of the bar's length. A bar taller than wide is vertical.
void placeScrollbarHandle(const Scrollbar& bar);

}  // namespace render
