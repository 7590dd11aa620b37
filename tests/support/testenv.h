#pragma once
// The one headless fixture of every test binary: each test runs with its own HOME,
// XDG_CONFIG_HOME, XDG_DATA_HOME and TMPDIR under a fresh temporary folder, Qt
// offscreen at 96 DPI, a fresh ScriptedPrompt installed as the prompt service, a fresh
// RecordingPrintBackend as the printer, a fresh ScriptedChoices for colour and font
// dialogs and a fresh FakeScannerService as the scanner (a test may install its own instead).

#include "platform/controls/scriptedchoices.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/scanner/fakescannerservice.h"

#include <QString>

namespace zv::test {

// The prompt service of the running test.
ScriptedPrompt& prompt();
// The print backend and the colour/font choices of the running test.
RecordingPrintBackend& printer();
ScriptedChoices& choices();
// The scanner of the running test (a fake; setScannerService(nullptr) reaches SANE).
FakeScannerService& scanner();
// A fresh, empty folder that belongs to the running test (removed after it).
QString tempDir();
// Writes bytes to a file (creating folders), for fixtures. In place: the name is there before
// its bytes are, so a file another process waits for is handed over whole (handover.h) instead.
bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// A small JPEG of the given size, made by Qt, for fixtures.
QByteArray tinyJpeg(int width, int height, unsigned rgb = 0x3366cc);
// A JPEG of the given size with a camera photo's detail (gradients and noise), so that it
// is as large as a camera's and as slow to decode, for fixtures of memory and time.
QByteArray noisyJpeg(int width, int height);

} // namespace zv::test
