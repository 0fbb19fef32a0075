// The application object's parts that are the same on every window system: how it shows
// exceptions and where its forms' layouts come from.
#include "MessageBox.h"
#include "vcl/Forms.h"
#include "vcl/Resources.h"

#include <optional>

TApplication* Application = new TApplication(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

void TApplication::HandleException(const std::exception& E) {
    ShowException(E);
}

void TApplication::ShowException(const std::exception& E) {
    String message = E.what();
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    ShowMessageBox(TMessageIcon::Stop, message);
}

String TApplication::StoredLayout(const String& ClassName) {
    if (std::optional<String> layout = FindResource(ClassName))
        return *layout;
    throw EResNotFound("Resource " + ClassName + " not found");
}
