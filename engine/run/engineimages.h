#pragma once
// The engine's image services: its image list decoded into slots, its image
// cache, and DrawImage for callers that hold the engine (image objects, table
// and grid cells, shape texts, the image dialogs).

#include "engine/device/drawimage.h"

#include <QString>

class CFDC;
class CShowCtrl;

// Decodes the engine's image list (ids and file names, m_nImageCount of them)
// from its image folder into the engine's slots, replacing earlier ones. An
// entry whose file does not load stays empty. Returns the entries that loaded.
int LoadImageList(CShowCtrl *engine);

// Empties the engine's image cache: when a form is opened, when the designer
// view asks. Also re-arms the once-per-form reports.
void ClearImageCache(CShowCtrl *engine);

// The image state of the engine for DrawImage: its cache and list, its image
// folders (the second one while the run-time folder switch is set; relative
// folders and an empty one taken from the form's folder), the page being drawn
// and whether the design canvas is drawn.
ImageDrawContext ImageContextOf(CShowCtrl *engine);

// DrawImage with the engine's image state.
int DrawImage(CFDC *dc, CShowCtrl *engine, const QString &name, RECT *rect, int sizeMode,
              int measureOnly = 0);
