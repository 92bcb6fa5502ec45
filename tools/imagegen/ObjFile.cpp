// Numbers are printed with a fixed "%.6f" so the files are byte-identical
// across runs; negative zero is folded into zero for the same reason.
#include "imagegen/ObjFile.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace velmora::imagegen {

namespace {

// Adding 0.0f turns an exact negative zero positive, but a tiny negative such as -0.0000001 still
// prints as "-0.000000", which the string comparison catches.
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value + 0.0f));
    std::string s = text;
    if (s == "-0.000000")
        s = "0.000000";
    return s;
}

std::string triple(glm::vec3 v)
{
    return number(v.x) + " " + number(v.y) + " " + number(v.z);
}

std::ofstream openForWriting(const std::filesystem::path& file)
{
    // Binary mode keeps "\n" as a single byte on platforms that would otherwise translate it;
    // trunc drops the contents of an older file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return out;
}

// Puts "# " before each line of the text, so a line break inside it can't leave a bare line that a
// parser would read as a statement. "a\nb" gives "# a" and "# b"; an empty text, or the part after
// a final newline, still gives one "# " line.
void writeComment(std::ofstream& out, const std::string& comment)
{
    std::size_t start = 0;
    while (start <= comment.size()) {
        const std::size_t end = comment.find('\n', start);
        out << "# " << comment.substr(start, end == std::string::npos ? std::string::npos : end - start) << "\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

}  // namespace

void writeObj(const std::filesystem::path& folder, const std::string& base, const ObjMesh& mesh,
              const ObjMaterial& material, const std::string& comment)
{
    std::filesystem::create_directories(folder);
    {
        // The inner scope closes the .mtl before the .obj is opened.
        std::ofstream mtl = openForWriting(folder / (base + ".mtl"));
        writeComment(mtl, comment);
        mtl << "newmtl " << material.name << "\n";
        mtl << "Ka " << triple(material.ambient) << "\n";
        mtl << "Kd " << triple(material.diffuse) << "\n";
        mtl << "Ks " << triple(material.specular) << "\n";
        mtl << "Ns " << number(material.shininess) << "\n";
        mtl << "d " << number(material.opacity) << "\n";
        mtl << "illum 2\n";
        if (!material.diffuseMap.empty())
            mtl << "map_Kd " << material.diffuseMap << "\n";
        if (!mtl)
            throw std::runtime_error("cannot write " + base + ".mtl");
    }

    std::ofstream obj = openForWriting(folder / (base + ".obj"));
    writeComment(obj, comment);
    // The library is named without a folder, which works because both files are written side by
    // side.
    obj << "mtllib " << base << ".mtl\n";
    obj << "o " << base << "\n";
    // Faces refer to positions, uvs and normals by their place in the file, so all three lists
    // must be written in vector order, with nothing skipped or merged.
    for (const glm::vec3& p : mesh.positions)
        obj << "v " << triple(p) << "\n";
    for (const glm::vec2& t : mesh.uvs)
        obj << "vt " << number(t.x) << " " << number(t.y) << "\n";
    for (const glm::vec3& n : mesh.normals)
        obj << "vn " << triple(n) << "\n";
    // Must be the same name that newmtl declared above, or the faces lose their material.
    obj << "usemtl " << material.name << "\n";
    obj << "s off\n";
    for (const auto& triangle : mesh.triangles) {
        obj << "f";
        // OBJ counts from 1 while the mesh counts from 0, so a corner with position 0, uv 5 and
        // normal 2 is written as "1/6/3".
        for (const ObjMesh::Corner& c : triangle)
            obj << " " << c.position + 1 << "/" << c.uv + 1 << "/" << c.normal + 1;
        obj << "\n";
    }
    if (!obj)
        throw std::runtime_error("cannot write " + base + ".obj");
}

}  // namespace velmora::imagegen
