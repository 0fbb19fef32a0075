#include "SaveLines.h"

#include "SystemFile.h"

#include "vcl/SysUtils.h"

#include <string>

namespace {

// What is gathered before it is written.
constexpr std::size_t BufferSize = 1 << 16;

// The file being written; raises EWriteError for a write that fails, and closes the file on every
// way out.
class TLinesFile {
public:
    explicit TLinesFile(const String& Path) : FFile(TSystemFile::Create(Path)), FPath(Path) {
        if (!FFile.IsOpen())
            throw EFCreateError(Format("Cannot create file %s", Path.c_str()));
        FBuffer.reserve(BufferSize);
    }

    void Add(const String& Line) {
        FBuffer += Line;
        FBuffer += '\n';
        if (FBuffer.size() >= BufferSize)
            Flush();
    }

    void Close() {
        Flush();
        String failure;
        if (!FFile.Close(failure))
            Fail(failure);
    }

private:
    void Flush() {
        String failure;
        if (!FFile.Write(FBuffer, failure))
            Fail(failure);
        FBuffer.clear();
    }

    [[noreturn]] void Fail(const String& Reason) const {
        throw EWriteError(Format("Cannot write file %s: %s", FPath.c_str(), Reason.c_str()));
    }

    TSystemFile FFile;
    const String FPath;
    std::string FBuffer;
};

} // namespace

void SaveLinesAs(const TStrings& Lines, const String& Path) {
    TLinesFile file(Path);
    for (int i = 0; i < Lines.Count(); ++i)
        file.Add(Lines.Strings(i));
    file.Close();
}
