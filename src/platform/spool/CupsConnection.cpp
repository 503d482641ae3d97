// SPDX-License-Identifier: MIT
#include "platform/spool/CupsConnection_p.h"

namespace platform::spool {

namespace {

// Called when the scheduler has been silent for a wait's timeout: give up, and give up at once
// on every later wait of this connection.
int GiveUp(http_t* http, void*)
{
    httpSetTimeout(http, 0.01, GiveUp, nullptr);
    return 0;
}

} // namespace

CupsConnection::CupsConnection(std::chrono::milliseconds patience)
{
    const int timeoutMs = int(patience.count());
    int cancel = 0;
    http_ =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, timeoutMs, &cancel);
    if (http_)
        httpSetTimeout(http_, timeoutMs / 1000.0, GiveUp, nullptr);
}

CupsConnection::~CupsConnection()
{
    if (http_)
        httpClose(http_);
}

std::string CupsLastError()
{
    const char* message = cupsLastErrorString();
    return message && *message ? message : ippErrorString(cupsLastError());
}

} // namespace platform::spool
