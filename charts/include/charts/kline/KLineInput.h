// What the K-line window's mouse and key handlers share: the reading of the graph layers'
// answers. User-interface thread only.
#pragma once

// A layer's answer: a drag or drawing goes on (the cursor stays confined).
inline bool KLineLayerKeeps(int answer) { return answer < 0; }
// A layer's answer: the layer needs a repaint.
inline bool KLineLayerRepaints(int answer) { return (answer & 0xFFFF) != 0; }
// A layer's answer: the layer used the event.
inline bool KLineLayerUsed(int answer) { return answer < 0 || (answer & 0x10000) != 0; }
// A layer's answer: the pointer hovers over something of the layer.
inline bool KLineLayerHovers(int answer) { return (answer & 0xF0000) != 0; }
