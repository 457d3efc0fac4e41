#pragma once

// Whether the host runs with a display: without one (the offscreen platform it falls back to)
// nothing can be shown and no dialog may open.
bool hasDisplay();
