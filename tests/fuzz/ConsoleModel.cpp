#include "ConsoleModel.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdio>

namespace {

std::string Utf8Of(const QString& Text) {
    return Text.toUtf8().toStdString();
}

// Whether the NULs of the first 512 bytes, taken as 2-byte units, are those of UTF-16 with its high
// byte at High (0 or 1): two units at least, three quarters of them at least with a NUL there and
// one in sixteen at most with a NUL in the other byte.
bool Utf16Nuls(const QByteArray& Bytes, int High) {
    const qsizetype units = std::min<qsizetype>(Bytes.size(), 512) / 2;
    qsizetype high = 0;
    qsizetype low = 0;
    for (qsizetype unit = 0; unit < units; ++unit) {
        high += Bytes[2 * unit + High] == '\0' ? 1 : 0;
        low += Bytes[2 * unit + 1 - High] == '\0' ? 1 : 0;
    }
    return units >= 2 && 4 * high >= 3 * units && 16 * low <= units;
}

QString Utf16(const QByteArray& Bytes, QStringConverter::Encoding Encoding) {
    return QStringDecoder(Encoding)(Bytes);
}

// The characters of a file's bytes as the console reads them: in the encoding of a UTF-8 or UTF-16
// byte-order mark; without one, in UTF-16 when its NULs say so, else as UTF-8 where the bytes are
// valid, else Latin-1. Each NUL character stands as U+FFFD.
std::string Decoded(const std::string& Bytes) {
    const QByteArray bytes = QByteArray::fromStdString(Bytes);
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        text = Utf16(bytes.mid(2), QStringConverter::Utf16LE);
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = Utf16(bytes.mid(2), QStringConverter::Utf16BE);
    } else if (Utf16Nuls(bytes, 1)) {
        text = Utf16(bytes, QStringConverter::Utf16LE);
    } else if (Utf16Nuls(bytes, 0)) {
        text = Utf16(bytes, QStringConverter::Utf16BE);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    return Utf8Of(text.replace(QChar(u'\0'), QChar::ReplacementCharacter));
}

// What a panel of the given number of digits keeps of a value: the last digits of its magnitude.
std::int64_t Shown(std::int64_t Value, int Digits) {
    std::int64_t modulus = 1;
    for (int i = 0; i < Digits; ++i)
        modulus *= 10;
    const std::int64_t rest = Value % modulus;
    return rest < 0 ? -rest : rest;
}

std::string Hex(unsigned Value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X", Value);
    return digits;
}

// Lines end at CR LF, a lone CR or a lone LF; a NUL ends the text; a break at the very end adds
// no empty line.
std::vector<std::string> TextLines(const std::string& Text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < Text.size() && Text[i] != '\0'; ++i) {
        if (Text[i] == '\r' || Text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            continue;
        }
        line += Text[i];
        open = true;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

} // namespace

ConsoleModel::ConsoleModel(std::vector<BillSwitch> Switches) : FSwitches(std::move(Switches)) {}

EventEffects ConsoleModel::Apply(const Event& E) {
    FEffects = {FLog.size(), {}, {}};
    if (const auto* received = std::get_if<Received>(&E))
        Receive(received->Batch);
    else if (const auto* clicked = std::get_if<Clicked>(&E))
        Click(clicked->Button);
    else if (const auto* flipped = std::get_if<SwitchFlipped>(&E))
        FSwitches[flipped->BillType - 1].Checked = !FSwitches[flipped->BillType - 1].Checked;
    else if (const auto* chosen = std::get_if<EscrowSettingChosen>(&E))
        FEscrowSetting = chosen->ItemIndex;
    else if (const auto* caption = std::get_if<CaptionSet>(&E)) {
        FSwitches[caption->BillType - 1].Caption = caption->Caption;
        FSwitches[caption->BillType - 1].Value = caption->Value;
    } else
        FReadme = std::get<ReadmeWritten>(E).Text;
    return FEffects;
}

// An 0x81 takes the byte after it as its type byte, in the same batch or as the first byte of
// the next; that byte is then handled as a code of its own as well.
void ConsoleModel::Receive(const Bytes& Batch) {
    FView.LinkShown = true;
    for (const std::uint8_t byte : Batch) {
        if (FEscrowReportHeld) {
            FEscrowReportHeld = false;
            DecideEscrow(byte);
        }
        if (byte == 0x81)
            FEscrowReportHeld = true;
        else
            HandleCode(byte);
    }
}

void ConsoleModel::HandleCode(std::uint8_t Code) {
    const bool known = Code == 0x10 || Code == 0x11 || (Code >= 0x20 && Code <= 0x29) ||
                       Code == 0x2F || Code == 0x80 || Code == 0x8F;
    if (!known)
        return;
    FLog.push_back("Receive [0x" + Hex(Code) + "]");
    if (Code == 0x10) {
        DisableDecision();
        FView.CreditCount =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(FView.CreditCount) + 1);
        FView.CountShown = Shown(FView.CreditCount, 3);
        FView.EscrowShown = 0;
        FView.CreditShown = Shown(FView.CreditShown + FReportedValue, 8);
    } else if (Code == 0x11) {
        DisableDecision();
        FView.EscrowShown = 0;
    } else if (Code >= 0x20 && Code <= 0x29 && FView.EscrowActive == 1) {
        FView.EscrowShown = 0;
        FView.EscrowActive = 0;
        DisableDecision();
    } else if (Code == 0x80 || Code == 0x8F) {
        Send(0x02);
        FView.ToggleCaption = "Enable";
        // a device that powered up holds no bill: the escrow ends, and a later credit is of no
        // bill reported
        FReportedValue = 0;
        FView.EscrowShown = 0;
        FView.EscrowActive = 0;
        FView.DecisionPending = 0;
        DisableDecision();
    }
}

void ConsoleModel::DecideEscrow(std::uint8_t TypeByte) {
    const unsigned low = TypeByte & 0x0F;
    FLog.push_back("Receive [0x81][0x" + Hex(low) + "]");
    FView.EscrowActive = 1;
    const BillSwitch& bill = FSwitches[low];
    FReportedValue = bill.Value.value_or(0); // what a credit of this bill is worth
    if (!bill.Checked) {
        Send(0x0F);
        return;
    }
    if (!bill.Value) {
        FEffects.Messages.push_back("'" + bill.Caption + "' is not a valid integer value");
        return;
    }
    FView.BillValue = *bill.Value;
    FView.EscrowShown = Shown(FView.BillValue, 5);
    if (FEscrowSetting == 1) {
        Send(0x02);
        return;
    }
    FView.DecisionPending = 1;
    FView.AcceptEnabled = true;
    FView.RejectEnabled = true;
}

void ConsoleModel::Click(Command Button) {
    switch (Button) {
    case Command::Readme:
        ShowReadme();
        return;
    case Command::ClearMemo:
        FLog.clear();
        FEffects.UntouchedLines = 0;
        return;
    case Command::Toggle: {
        const bool disabling = FView.ToggleCaption == "Disable BA";
        FView.ToggleCaption = disabling ? "Enable BA" : "Disable BA";
        Send(disabling ? 0x3E : 0x5E);
        return;
    }
    case Command::Accept:
        if (!FView.AcceptEnabled || FView.DecisionPending != 1)
            return; // a disabled button takes no click
        FView.DecisionPending = 0;
        FView.EscrowActive = 0;
        Send(0x02);
        return;
    case Command::Reject:
        if (!FView.RejectEnabled || FView.DecisionPending != 1)
            return;
        FView.DecisionPending = 0;
        Send(0x0F);
        return;
    case Command::ClearCredit:
        FView.CountShown = 0;
        return;
    case Command::Reset:
        FView.DecisionPending = 0;
        if (FView.EscrowActive == 1)
            FView.EscrowShown = 0; // the reset returns the bill held in escrow
        Send(0x30);
        return;
    }
}

void ConsoleModel::ShowReadme() {
    if (!FReadme) {
        FEffects.Messages.push_back("Cannot open file readme.txt");
        return;
    }
    FLog = TextLines(Decoded(*FReadme));
    FEffects.UntouchedLines = 0;
}

void ConsoleModel::Send(std::uint8_t Code) {
    FEffects.Sent.push_back(Code);
    const bool toggle = Code == 0x3E || Code == 0x5E;
    FLog.push_back(std::string(toggle ? "Send " : "Send      ") + "[0x" + Hex(Code) + "]");
}

void ConsoleModel::DisableDecision() {
    FView.AcceptEnabled = false;
    FView.RejectEnabled = false;
}
