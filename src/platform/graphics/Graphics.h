// SPDX-License-Identifier: MIT
// The graphics objects over the device contexts: pens, brushes, canvases, bitmaps, JPEG, PNG
// and GIF images and metafiles. This part of the platform sits over gdi (device contexts, page records) and
// text (fonts, text output): a canvas draws with both.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GraphicsObjects.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/JPEGImage.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/RasterImage.h"

// Exported: what this header declares is the public interface.
#pragma GCC visibility push(default)

#pragma GCC visibility pop
