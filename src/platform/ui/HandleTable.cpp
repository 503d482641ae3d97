// SPDX-License-Identifier: MIT
#include "platform/ui/HandleTable_p.h"

#include <unordered_map>

namespace platform {
namespace {

constexpr Integer ApplicationId = 1;

struct Table {
    std::unordered_map<Integer, TWinControl*> controls;
    Integer next = ApplicationId + 1;
};

Table& ControlTable()
{
    static Table t;
    return t;
}

} // namespace

Integer AllocateHandle(TWinControl* control)
{
    const Integer id = ControlTable().next++;
    ControlTable().controls[id] = control;
    return id;
}

void ReleaseHandle(Integer id)
{
    ControlTable().controls.erase(id);
}

HWND HandleOf(Integer id)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(id));
}

TWinControl* ControlOfHandle(HWND handle)
{
    const auto id = reinterpret_cast<std::intptr_t>(handle);
    const auto it = ControlTable().controls.find(Integer(id));
    return it == ControlTable().controls.end() || id != Integer(id) ? nullptr : it->second;
}

HWND ApplicationHandle()
{
    return HandleOf(ApplicationId);
}

} // namespace platform
