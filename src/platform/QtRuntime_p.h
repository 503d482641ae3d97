// SPDX-License-Identifier: MIT
// The Qt application object behind the platform. Platform code that needs Qt's GUI or
// widget services calls EnsureQtApplication() first; a program that made its own
// QApplication keeps it.
#pragma once

class QApplication;

namespace platform {

QApplication& EnsureQtApplication();

} // namespace platform
