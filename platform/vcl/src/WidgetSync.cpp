#include "WidgetSync.h"

#include "vcl/Controls.h"

#include <algorithm>
#include <vector>

namespace {

// Used on the window's thread only, as every control is.
int openScopes = 0;
std::vector<TControl*> keptControls;

} // namespace

TWidgetSync::TScope::TScope() {
    ++openScopes;
}

TWidgetSync::TScope::~TScope() {
    if (--openScopes == 0)
        ShowKept();
}

bool TWidgetSync::Keeping() {
    return openScopes > 0;
}

void TWidgetSync::Keep(TControl& Control) {
    keptControls.push_back(&Control);
}

void TWidgetSync::Forget(TControl& Control) {
    keptControls.erase(std::remove(keptControls.begin(), keptControls.end(), &Control),
                       keptControls.end());
}

void TWidgetSync::ShowKept() {
    std::vector<TControl*> controls;
    controls.swap(keptControls);
    for (TControl* control : controls)
        control->ShowKeptChanges();
}
