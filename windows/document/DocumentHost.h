#pragma once

// What a document window needs of the frame that holds it. The frame implements it, so
// that the document and the frame do not include each other.
class DocumentHost {
public:
    virtual void closedDocWindow() = 0;

protected:
    ~DocumentHost() = default;
};
