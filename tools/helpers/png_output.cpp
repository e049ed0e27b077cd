/*
 * Encodes pixels as a PNG in memory and writes the result to a file. PngBytes leaves the running
 * of the encoder's trials to the runner it is given, and WritePng gives it the one that spreads
 * them over the cores.
 */
#include "helpers/png_output.h"

#include "data/utf8_path.h"
#include "exchange/png_file.h"
#include "platform/cores.h"
#include "platform/in_order.h"
#include "report/tool_error.h"
#include "write/write_file.h"

namespace brevane::tool {

std::vector<std::uint8_t> PngBytes(const std::filesystem::path& path, int width, int height, int channels,
                                   const std::vector<std::uint8_t>& pixels, const PngTrialRunner& run) {
    Expected<std::vector<std::uint8_t>, std::string> file =
        EncodePixelsPng(width, height, channels, pixels.data(), run);
    if (!file) {
        throw ToolError(Utf8Text(path) + ": cannot be written: " + file.error());
    }
    return *std::move(file);
}

PngTrialRunner TrialsOnEveryCore() {
    return [](std::size_t count, const std::function<void(std::size_t)>& trial) {
        // The trials matter for their side effects alone, so each returns a dummy true that the
        // last callback drops. They may overlap, so trial must bear calls from several threads.
        WorkInOrder<std::size_t, bool>(
            count, AvailableCores(), [](std::size_t i) { return i; },
            [&trial](const std::size_t& i) {
                trial(i);
                return true;
            },
            [](std::size_t, bool) {});
    };
}

void WritePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<std::uint8_t>& pixels, bool force, const std::string& shown) {
    // Encoding comes first, so that a failure in it throws before the output file is touched.
    const std::vector<std::uint8_t> file = PngBytes(path, width, height, channels, pixels, TrialsOnEveryCore());
    WriteFile(path, file.data(), file.size(), {OutputKind::png, force, true, shown});
}

}  // namespace brevane::tool
