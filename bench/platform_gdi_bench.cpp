// One status line as the engine draws it per event: a device context, the panel font, two opaque
// tabbed texts (the blank line, then the text), release.
#include <qvplatform/gdi.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>

namespace {

// flushEvery: the surface is read (so the queued texts are drawn) after this many lines, as the
// screen update does about sixty times a second; 0 never.
void statusLines(benchmark::State& state, int flushEvery) {
    HWND window = qv::gdi::createPlainWindow("Panel", 450, 200);
    HFONT font = CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_STRING_PRECIS, CLIP_CHARACTER_PRECIS,
                            DEFAULT_QUALITY, 0, "MS Sans Serif");
    const std::string blank(102, ' ');
    const char* text = "Time:\t\t123456789";
    int lines = 0;
    for (auto _ : state) {
        HDC dc = GetDC(window);
        if (flushEvery && ++lines % flushEvery == 0) {
            benchmark::DoNotOptimize(GetPixel(dc, 21, 61));
        }
        HGDIOBJ previous = SelectObject(dc, font);
        SetBkColor(dc, RGB(192, 192, 192));
        TabbedTextOut(dc, 20, 60, blank.c_str(), int(blank.size()), 0, nullptr, 1);
        benchmark::DoNotOptimize(TabbedTextOut(dc, 20, 60, text, 16, 0, nullptr, 1));
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
    }
    DeleteObject(font);
    DestroyWindow(window);
}
void statusLine(benchmark::State& state) {
    statusLines(state, 0);
}
void statusLineShownEvery1000(benchmark::State& state) {
    statusLines(state, 1000);
}
void statusLineShownEvery10(benchmark::State& state) {
    statusLines(state, 10);
}
BENCHMARK(statusLine);
BENCHMARK(statusLineShownEvery1000);
BENCHMARK(statusLineShownEvery10);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
