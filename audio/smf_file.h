#pragma once
// Standard MIDI file reader: a format 0 or 1 file becomes one format-0 image in memory, all
// tracks merged by time and every status byte written out. Every count and length from the
// file is checked against the bytes that are there. A file cut short or broken inside a track
// (or holding fewer tracks than its header counts) plays what was read before: the whole
// tracks, and each other track up to its last whole event, with one report-log line naming the
// file. A file with a bad header, or with no whole event at all, gives that line and no image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Variable-length quantity of at most four bytes. Returns the bytes used (1..4); 0 when the
// fourth byte still continues or `available` runs out first.
int ReadVarLen(const uint8_t* bytes, size_t available, uint32_t* value);
// Returns the bytes written (1..4); 0, writing nothing, above 268435455.
int WriteVarLen(uint8_t* out, uint32_t value);

// Byte offset of the first event of an image: header chunk (14) + track chunk header (8).
constexpr size_t kSmfImageFirstEvent = 22;
// Microseconds per quarter note until a tempo event says otherwise.
constexpr uint32_t kSmfDefaultTempo = 500000;

class cSmfFile {
public:
    explicit cSmfFile(const std::string& fileName);
    virtual ~cSmfFile();
    cSmfFile(const cSmfFile&) = delete;
    cSmfFile& operator=(const cSmfFile&) = delete;

    // Reads a CP932 Windows path from the data, resolved on this machine.
    bool LoadFile(const std::string& fileName);
    // Checks the header and converts; false (the reason logged) when the bytes hold nothing
    // playable.
    bool CheckHeader(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image);

    bool HasImage() const { return m_bHasImage; }
    const std::vector<uint8_t>& Image() const { return m_Image; }
    const std::string& FileName() const { return m_strFileName; }
    // Play length in seconds.
    double Length() const { return m_dLength; }

    // One event of a track: its time and where its bytes (after the status) lie in the file.
    struct TimedEvent {
        uint64_t time;
        uint8_t status;
        uint32_t offset;  // of the event's data in the file
        uint32_t length;  // data bytes after the status
    };

protected:
    bool ConvertToFormat0(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image);
    bool SplitTracks(const std::vector<uint8_t>& bytes, int trackCount,
                     std::vector<std::vector<TimedEvent>>& tracks);
    std::vector<TimedEvent> MergeTracks(std::vector<std::vector<TimedEvent>>& tracks);
    void ComputeLength(const std::vector<uint8_t>& bytes, const std::vector<TimedEvent>& events,
                       int division);
    bool WriteFormat0(const std::vector<uint8_t>& bytes, const std::vector<TimedEvent>& events,
                      std::vector<uint8_t>& image);

    std::vector<uint8_t> m_Image;
    bool m_bHasImage = false;
    std::string m_strFileName;
    double m_dLength = 0.0;

private:
    void Fail(const std::string& cp932Reason);
};

// Seconds per tick for a division word: ticks per quarter note at `tempo` microseconds, or a
// time-code division (high byte negative frames per second, low byte ticks per frame).
double SmfSecondsPerTick(int division, uint32_t tempo);
