// Data built into the program under a name: the stored layouts of its forms, its icon.
#pragma once

#include "vcl/System.h"

#include <optional>

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The bytes stored under Name, or nothing when the program holds no such resource.
std::optional<String> FindResource(const String& Name);
