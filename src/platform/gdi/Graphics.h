// The graphics objects over the device contexts: pens, brushes, canvases, bitmaps, JPEG, PNG and
// GIF images and metafiles.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Graphic.h"
#include "platform/gdi/GraphicsObjects.h"
#include "platform/gdi/JPEGImage.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/RasterImage.h"
