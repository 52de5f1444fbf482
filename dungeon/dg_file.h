// The DG files' shared text: the message of every failed write of a player file.
#pragma once

inline constexpr char kSaveFailedText[] = "Save failed.\nSAVEに失敗しました。";
