// Resources are Qt resources at the root of the resource tree, named by their alias.
#include "vcl/Resources.h"

#include <QFile>

std::optional<String> FindResource(const String& Name) {
    QFile file(QString::fromStdString(":/" + Name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}
