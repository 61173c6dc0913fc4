// Three flower pictures in a scratch folder, for the library editor's file part to show and
// import from; the folder goes with the object.
#pragma once

#include <filesystem>
#include <string>

namespace host {

class FlowerPictures {
public:
    // Writes daisy.bmp, rose.bmp and tulip.bmp (120 x 90, 24 bits) into `folder`.
    explicit FlowerPictures(std::filesystem::path folder);
    ~FlowerPictures();
    FlowerPictures(const FlowerPictures&) = delete;
    FlowerPictures& operator=(const FlowerPictures&) = delete;

    bool Written() const { return m_written; }
    // The folder as the file dialog takes it.
    std::string WindowsFolder() const;

private:
    std::filesystem::path m_folder;
    bool m_written = true;
};

} // namespace host
