#pragma once

#include <QMetaType>
#include <QtGlobal>

// The bus's function codes: the high nibble of a telegram's second byte.
enum class FunctionCode : quint8
{
    Null = 0,
    Reset = 1,
    Toggle = 2,
    Set = 3,
    Misc = 4,
    Status = 5,
    TimerDirect = 6,
    Value = 7,
    Dimmer = 8,
    Readout = 9,
    Teller = 10,
    System = 11,
    Settings = 12,
    Select = 13,
    Data = 14,
    Program = 15,
};

// Two bytes on the gateway stream: byte 0 is the address byte (a member's address, or a data
// value), byte 1 is function code × 16 + group.
//
// Every telegram the panel sends is built by one of the named builders below. They compute
// byte 1 as the function's base plus the group in byte arithmetic (0x50 + group for a Status),
// exactly as the screens have always written it, so a value outside 0..15 carries over into the
// function nibble instead of being cut off. make() is for codecs and tools that take the telegram
// apart again: it keeps the group within its nibble.
struct Telegram
{
    quint8 byte0 = 0;
    quint8 byte1 = 0;

    static constexpr Telegram make(int address, FunctionCode code, int group)
    {
        return {quint8(address & 0xFF), quint8((quint8(code) << 4) | (group & 0x0F))};
    }

    // byte 0, and byte 1 = the code's base + group (byte arithmetic).
    static constexpr Telegram withCode(FunctionCode code, int byte0, int group)
    {
        return {quint8(byte0), quint8(int(code) * 16 + group)};
    }

    // Asks a member for the state of a group: [address, 0x50 + group].
    static constexpr Telegram status(int address, int group)
    {
        return withCode(FunctionCode::Status, address, group);
    }
    // Addresses a member after a Data telegram: [address, 0xD0 + group].
    static constexpr Telegram select(int address, int group)
    {
        return withCode(FunctionCode::Select, address, group);
    }
    // Carries a value in byte 0: [value, 0xE0 + sub-code].
    static constexpr Telegram data(int value, int subCode = 0)
    {
        return withCode(FunctionCode::Data, value, subCode);
    }
    // Opens a programming sequence: [value, 0xF0 + group].
    static constexpr Telegram program(int value, int group)
    {
        return withCode(FunctionCode::Program, value, group);
    }
    // Names a module register: [address, 0x00 + group].
    static constexpr Telegram null(int address, int group)
    {
        return withCode(FunctionCode::Null, address, group);
    }
    // The data pair of a programming sequence: two bytes as they are (each modulo 256).
    static constexpr Telegram pair(int first, int second) { return {quint8(first), quint8(second)}; }
    // A value: low byte in byte 0, the high part as the group: [low, 0x70 + high].
    static constexpr Telegram value(int low, int high) { return withCode(FunctionCode::Value, low, high); }
    static constexpr Telegram settings(int address, int group)
    {
        return withCode(FunctionCode::Settings, address, group);
    }
    static constexpr Telegram system(int address, int group)
    {
        return withCode(FunctionCode::System, address, group);
    }
    static constexpr Telegram set(int address, int group)
    {
        return withCode(FunctionCode::Set, address, group);
    }
    static constexpr Telegram reset(int address, int group)
    {
        return withCode(FunctionCode::Reset, address, group);
    }
    static constexpr Telegram timerDirect(int address, int group)
    {
        return withCode(FunctionCode::TimerDirect, address, group);
    }
    // An action row of the button tables: [Aad, (Agr + Function) modulo 256], where Function is
    // stored already multiplied by 16.
    static constexpr Telegram action(int address, int group, int storedFunction)
    {
        return {quint8(address), quint8((group + storedFunction) % 256)};
    }

    constexpr int address() const { return byte0; }
    constexpr int code() const { return byte1 >> 4; }
    constexpr FunctionCode function() const { return FunctionCode(byte1 >> 4); }
    constexpr int group() const { return byte1 & 0x0F; }

    friend constexpr bool operator==(Telegram, Telegram) = default;
};

Q_DECLARE_METATYPE(Telegram)
