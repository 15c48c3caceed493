#pragma once

// What the fake player is doing with its now-playing item.
enum class PlayState
{
    Stopped,
    Playing,
    Paused
};
