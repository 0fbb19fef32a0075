// Where the operator finds the controls of the window: their stored places, in pixels from the
// top left corner of the window's inside.
#pragma once

struct Place {
    int Left, Top, Width, Height;
};

namespace Places {

inline constexpr Place Accept{8, 304, 73, 57};
inline constexpr Place Reject{80, 304, 73, 57};
inline constexpr Place ClearCredit{384, 48, 129, 25};
inline constexpr Place Toggle{384, 80, 129, 25};
inline constexpr Place Reset{384, 112, 129, 25};

inline constexpr Place CountDisplay{8, 168, 130, 65};
inline constexpr Place EscrowDisplay{136, 168, 210, 65};
inline constexpr Place TotalDisplay{8, 232, 330, 65};

// The button of "No Escrow", the second of the escrow setting's two columns: the group at 8, 112
// (217 wide) keeps 8 pixels on the left and 2 on the right, and its caption line above the row.
inline constexpr Place NoEscrow{8 + 8 + (217 - 10) / 2, 112 + 20, 16, 24};

// The box of the switch for BillType 1 to 16: four columns of four inside the group at 8, 8.
constexpr Place Switch(int BillType) {
    constexpr int columnLefts[] = {16, 96, 176, 272};
    const int index = BillType - 1;
    return {8 + columnLefts[index / 4], 8 + 24 + 16 * (index % 4), 16, 17};
}

} // namespace Places
