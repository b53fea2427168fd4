// Importing a large three-dimensional design file (about 90 MB over 63
// levels: line strings, complex chains and shapes, shapes, points and
// texts, written by GDAL's DGN writer through scripts/make-large-dgn.py)
// through the filter host and the design-file filter module, beside
// `ogrinfo -ro -al -so` (gdal-bin) on the same file. The two run in pairs,
// alternately, each in a process of its own; the ratio of each pair is
// taken and the median printed, beside `ogr2ogr -f Memory`, which decodes
// every element into geometries as the import does.
//   calvex_bench <large.dgn>
// Goals: three times GDAL's speed, a peak no higher than GDAL's.
#include <vector>

#include "filter_bench.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: calvex_bench <large.dgn>\n");
        return 2;
    }
    const char* path = argv[1];
    const double megabytes = FileMegabytes(path);
    if (megabytes <= 0) {
        std::fprintf(stderr, "calvex_bench: cannot open %s\n", path);
        return 1;
    }
    const std::string modulePath = ModuleLibrary::ProgramDirectory() + "Calvex" + ModuleLibrary::Suffix();
    std::printf("file: %s, %.1f MB\n", path, megabytes);
    const int pairs = 5;
    std::vector<double> speed, peak, speedMemory, peakMemory;
    Run ours, gdal, memory;
    for (int i = 0; i < pairs; ++i) {
        const Run a = InChild([&] {
            FilterHost host;
            std::string why;
            if (!host.LoadModule(modulePath.c_str(), &why)) return 1;
            ViewDocument document;
            document.layers = new LayerList();
            ImportRecord record;
            return host.Import(document, path, record, &why) == 1 ? 0 : 1;
        });
        const Run b = Command({"ogrinfo", "-ro", "-al", "-so", path});
        const Run c = Command({"ogr2ogr", "-f", "Memory", "/vsimem/calvex_bench", path});
        if (!a.ok) {
            std::printf("  Calvex through the host failed on %s\n", path);
            return 1;
        }
        ours = BestRun(ours, a);
        gdal = BestRun(gdal, b);
        memory = BestRun(memory, c);
        if (b.ok) {
            speed.push_back(b.seconds / a.seconds);
            peak.push_back(a.peakMegabytes / b.peakMegabytes);
        }
        if (c.ok) {
            speedMemory.push_back(c.seconds / a.seconds);
            peakMemory.push_back(a.peakMegabytes / c.peakMegabytes);
        }
    }
    Print("Calvex through the host", ours, megabytes);
    Print("ogrinfo -ro -al -so", gdal, megabytes);
    Print("ogr2ogr -f Memory", memory, megabytes);
    if (!speed.empty()) {
        std::printf("  speed Calvex / ogrinfo -so: %.3f (median of %zu pairs; goal 3)\n", Median(speed), speed.size());
        std::printf("  peak Calvex / ogrinfo -so: %.2f (goal 1 at most)\n", Median(peak));
    }
    if (!speedMemory.empty()) {
        std::printf("  speed Calvex / ogr2ogr -f Memory: %.2f (median of %zu pairs)\n", Median(speedMemory),
                    speedMemory.size());
        std::printf("  peak Calvex / ogr2ogr -f Memory: %.2f\n", Median(peakMemory));
    }
    return 0;
}
