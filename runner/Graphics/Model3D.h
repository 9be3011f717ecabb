// 3D models: lists of drawing commands that scripts record and the runner
// replays through the primitive builder. The first draw with a texture
// records the replay into a GraphicsRecorder kept for that texture; later
// draws reuse it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GraphicsRecorder;

struct Model3DCommand {
    int32_t kind = 0;  // 0-15
    // Floats, or the bits of an integer for colours, the closed flag and steps.
    uint32_t values[10] = {};
};

// Command kinds.
enum Model3DKind : int32_t {
    Model3D_Begin = 0, Model3D_End, Model3D_Vertex, Model3D_VertexColour, Model3D_VertexTexture,
    Model3D_VertexTextureColour, Model3D_VertexNormal, Model3D_VertexNormalColour, Model3D_VertexNormalTexture,
    Model3D_VertexNormalTextureColour, Model3D_Block, Model3D_Cylinder, Model3D_Cone, Model3D_Ellipsoid,
    Model3D_Wall, Model3D_Floor, Model3D_KindCount
};

// Which values of a kind hold integers (bit i for value i).
uint32_t Model3D_IntegerValues(int32_t kind);

class Model3D {
public:
    Model3D();
    ~Model3D();
    // Drops every command and recording.
    void Clear();
    // Values as the command table gives them: floats, or integers where
    // Model3D_IntegerValues says so (passed as their number).
    void AddCommand(int32_t kind, const double values[10]);
    void Draw(float x, float y, float z, intptr_t texture);

    // The text form: "100", the count, then one line per command. Files use
    // fields of " %10.4f", buffers " %.4f"; lines end with "\n" (the caller
    // writes files with CR LF).
    std::vector<std::string> TextLines(bool file) const;
    // Loads the text form (line breaks LF, CR or NUL); false for a wrong
    // version line, which leaves the model empty.
    bool LoadText(const char* text, size_t length);

    const std::vector<Model3DCommand>& Commands() const { return m_commands; }
    size_t RecorderCount() const { return m_recorders.size(); }
    const GraphicsRecorder* Recorder(size_t i) const { return m_recorders[i].get(); }

private:
    void Replay(intptr_t texture);

    std::vector<Model3DCommand> m_commands;
    std::vector<std::unique_ptr<GraphicsRecorder>> m_recorders;  // in the order made
};

// The model table: the index is the script's model id.
int Model3D_Create();
void Model3D_Destroy(int index);
// The model of an index, or null when the index is out of range or free.
Model3D* Model3D_Get(int index);
// Every model gone (a fresh process).
void Model3D_FreeAll();

// Files: the save area first, then the bundle; the text read is handed to
// LoadText. False when neither area has the name (the console is told).
bool Model3D_LoadFile(Model3D* model, const char* name);
// Writes the text with CR LF line breaks into the save area.
bool Model3D_SaveFile(const Model3D* model, const char* name);
