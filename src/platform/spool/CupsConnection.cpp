#include "platform/spool/CupsConnection_p.h"

namespace platform::spool {

namespace {

int giveUp(http_t*, void*) { return 0; }

} // namespace

CupsConnection::CupsConnection()
{
    int cancel = 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs, &cancel);
    if (http_)
        httpSetTimeout(http_, kTimeoutMs / 1000.0, giveUp, nullptr);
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
